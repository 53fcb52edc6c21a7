// Whole seconds since 1970-01-01 UTC, for every time the editor keeps: a
// file's last write, the last load, the recent files' last use. Signed and
// 64 bits wide, so times before 1970 and after 2038 stay in order.
#pragma once
#include <cstdint>

using UnixSeconds = std::int64_t;
