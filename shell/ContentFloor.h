#pragma once

namespace shell {

// The smallest size, in twips, a window's content is laid out at; a smaller window scrolls over it.
inline constexpr int kContentMinWidth = 9000;
inline constexpr int kContentMinHeight = 6000;

} // namespace shell
