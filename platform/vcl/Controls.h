#pragma once

#include <string>
#include <string_view>

// A hint holds a short and a long text separated by the first "|"; without one, both are the whole hint.
std::u16string GetShortHint(std::u16string_view hint);
std::u16string GetLongHint(std::u16string_view hint);
