// The entry of the three texture tools, one source: the build compiles it
// once per tool with VQ_BMT_TOOL naming the tool's namespace.
#include "platform/win/entry.h"
#include "tools/bmt/bmtconv.h"
#include "tools/bmt/bmtmake.h"
#include "tools/bmt/bmtview.h"

#ifndef VQ_BMT_TOOL
#error "VQ_BMT_TOOL names the tool: bmtview, bmtmake or bmtconv"
#endif

int main(int argc, char** argv) { return platform::RunWinMain(argc, argv, VQ_BMT_TOOL::WinMain, SW_SHOWDEFAULT); }
