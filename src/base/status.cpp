/*
 * Builds a value-and-text table from the status code list and maps a code to its message. Codes
 * not in the list fall back by range.
 */
#include "base/status.h"

namespace {

constexpr const char* kSuccessText = "No error occured.\n";
constexpr const char* kFatalText = "Fatal error.\n";
constexpr const char* kUndocumentedText = "Errors currently undocumented, sorry ;)\n";
constexpr const char* kUnknownText = "Fatal undocumented error.\n";

struct StatusRow {
  StatusCode value;
  const char* text;
};

#define MORVANE_STATUS_ROW(name, value, text) {value, text},
constexpr StatusRow kRows[] = {MORVANE_STATUS_CODES(MORVANE_STATUS_ROW)};
#undef MORVANE_STATUS_ROW

}  // namespace

const char* StatusText(int code) {
  for (const StatusRow& row : kRows) {
    if (row.value == code) return row.text;
  }
  // For example, -5 is unlisted but lies within -42 to -1, so it reads as undocumented. -43 or any
  // unlisted positive code reads as a fatal undocumented error.
  if (code < 0 && code >= status::kLeastDocumented) return kUndocumentedText;
  return kUnknownText;
}
