// The logging function of this edition: boxes captioned "Error" and "Notice".
#include "common/core/log.h"

int WriteLog(int show, int isError, const char* text) { return vq::ReportLog(show, isError, text, "Error", "Notice"); }
