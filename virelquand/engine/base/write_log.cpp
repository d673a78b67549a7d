// The logging function of this edition: boxes captioned "Virelquand error" and
// "Virelquand notice"; the answer of a shown box is returned.
#include "common/core/log.h"

int WriteLog(int show, int isError, const char* text) {
  return vq::ReportLog(show, isError, text, "Virelquand error", "Virelquand notice");
}
