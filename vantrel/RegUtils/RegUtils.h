#pragma once
// The terminal's registry settings: where they live (TerminalRoot.h), the command-line
// switch that picks the branch (ParamValue.h) and the settings readers (RegRead.h).
#include "ParamValue.h"
#include "RegRead.h"
#include "RegStatus.h"
#include "TerminalRoot.h"
