// The Windows edition's resource numbers, shared by reelwright.rc and the entry.
#pragma once

#define RLWT_PROGRAM_ICON 1
