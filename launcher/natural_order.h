#pragma once

// The order lives with the editor, whose drops put disks in drive order too.
#include "editor/natural_order.h"
