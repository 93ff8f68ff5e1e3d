#include "records/widgets/acct_windows.h"

#include <gtest/gtest.h>
