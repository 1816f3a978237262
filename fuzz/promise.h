// A loader's promise that a fuzz input broke: named on standard error, then abort, so that
// libFuzzer keeps the input and the replay test fails loudly.
#pragma once

void Promise(bool kept, const char* target, const char* what);
