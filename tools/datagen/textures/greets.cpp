// Three greetings panels that cross the screen one after another, each added onto the blob
// scene twice. Light on black; each panel has its own accent colour.
#include <string_view>
#include <vector>

#include "image/text.h"
#include "textures/textures.h"
#include "textures/type_kit.h"

namespace datagen {
namespace {

struct Panel {
  std::string_view header;
  std::vector<std::string_view> lines;
  std::string_view footer;
  Rgb accent;
  bool bigLines;  // the closing panel sets its words larger
};

bool DrawPanel(Canvas& canvas, const Panel& panel, std::string& error) {
  Typesetter type;
  if (!type.Open(error)) return false;
  // The panel quad is 3.4 x 2.0 for a 640 x 300 picture.
  const float sx = Compensation(640.0f / 300.0f, 3.4f / 2.0f);
  const float w = canvas.DesignWidth();
  const float cx = w * 0.5f;

  Mask header(canvas);
  const TextStyle small{Face::Mono, 15.0f, 6.0f, sx, 0.0f};
  type.DrawCentred(header, cx, 44.0f, small, panel.header);
  const float half = type.Measure(small, panel.header) * 0.5f;
  AddHairline(header, 70.0f, cx - half - 16.0f, 39.5f, 0.6f, 60.0f);
  AddHairline(header, cx + half + 16.0f, w - 70.0f, 39.5f, 0.6f, 60.0f);
  Apply(canvas, header, panel.accent, Blend::Over);

  const float size = panel.bigLines ? 44.0f : 34.0f;
  const float step = panel.bigLines ? 62.0f : 47.0f;
  const float first = panel.bigLines ? 122.0f : 96.0f;
  Mask names(canvas);
  for (std::size_t i = 0; i < panel.lines.size(); ++i) {
    const TextStyle style = Fit(type, {Face::SansBold, size, 1.5f, sx, 0.0f}, panel.lines[i],
                                w * 0.86f);
    type.DrawCentred(names, cx, first + step * static_cast<float>(i), style, panel.lines[i]);
  }
  AddGlow(canvas, names, panel.accent, 9.0f, 0.6f);
  const Gradient fill = MakeGradient({{0.0f, Hex(0xFFFFFF)}, {1.0f, Mix(Hex(0xFFFFFF), panel.accent, 0.35f)}});
  ApplyVertical(canvas, names, fill, first - size, first + step * 4.0f, Blend::Over);

  Mask footer(canvas);
  type.DrawCentred(footer, cx, 280.0f, {Face::Mono, 12.0f, 4.0f, sx, 0.0f}, panel.footer);
  Apply(canvas, footer, Mix(panel.accent, Hex(0x808080), 0.4f), Blend::Over);
  return true;
}

}  // namespace

bool DrawGreets1(Canvas& canvas, std::string& error) {
  return DrawPanel(canvas,
                   {"GREETINGS TO", {"Polderpixel", "Kwartslag", "Sinewave Bakery", "Tegelwerk"},
                    "from quillark", Rgb{0.25f, 0.8f, 1.0f}, false},
                   error);
}

bool DrawGreets2(Canvas& canvas, std::string& error) {
  return DrawPanel(canvas,
                   {"AND TO", {"Okapi Dithering", "Nulpunt", "Vlieland Vectors", "Grachtgeest"},
                    "from quillark", Rgb{1.0f, 0.62f, 0.18f}, false},
                   error);
}

bool DrawGreets3(Canvas& canvas, std::string& error) {
  return DrawPanel(canvas,
                   {"AND ALSO", {"everyone who", "makes demos"}, "keep them coming", Rgb{1.0f, 0.3f, 0.7f}, true},
                   error);
}

}  // namespace datagen
