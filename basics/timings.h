#pragma once

// Every timing of the game in one place (milliseconds).
namespace cuiling::timings {

inline constexpr int cardFlightMs = 260;      // a card from the deal button to its place
inline constexpr int chipFlightMs = 250;      // a chip from a chip row to the pot
inline constexpr int raiseChipFlightMs = 180; // a chip onto the raise pile

inline constexpr int splashTickMs = 100;
inline constexpr int farewellTickMs = 1000;
inline constexpr int aboutTickMs = 1000;
// After a window first shows, how often and how many times its frame is kept on the screen.
inline constexpr int frameCheckMs = 100;
inline constexpr int frameChecks = 10;
// After the table's size last changed, when its pictures are drawn finely for the new size.
inline constexpr int refineAfterResizeMs = 150;

inline constexpr int soundLatencyMs = 20; // the output buffer asked of the sound server
inline constexpr int soundGuardMs = 1500; // longest wait past a sound's own length
// After a sound server stalled, how long the game plays on silently before it asks it again.
inline constexpr int soundRestAfterStallMs = 20000;
inline constexpr int guideOpenerSoonMs = 30000; // an opener failing later brings no guide window

} // namespace cuiling::timings

namespace cuiling::timings {
// How long the picture pipeline waits at rest (nothing asked, made or resized) before the memory
// of the pictures gone goes back to the system.
inline constexpr int memoryBackAtRestMs = 3000;
} // namespace cuiling::timings
