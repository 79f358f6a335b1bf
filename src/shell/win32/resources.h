// Identifiers of the resources in seringue.rc, shared with the window's code.
// Plain macros: the resource compiler reads this file too.
#pragma once

// Id 1, the lowest: Explorer and the taskbar show the first icon group as the
// program's icon.
#define SERINGUE_ICON 1
#define SERINGUE_PICTURE 2
