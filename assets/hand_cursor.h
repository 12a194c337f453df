#pragma once

namespace cuiling {

// The hot spot of :/pictures/hand.ico: the tip of the raised index finger, in the picture's
// own pixels (16 x 16). The @2x screens scale it with the picture.
inline constexpr int handCursorHotX = 4;
inline constexpr int handCursorHotY = 0;

} // namespace cuiling
