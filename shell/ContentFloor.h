#pragma once

namespace shell {

// The smallest size, in twips, a business window lays its content out at unless the window gives another; a
// smaller window scrolls over it.
inline constexpr int kContentMinWidth = 12000;
inline constexpr int kContentMinHeight = 9000;

} // namespace shell
