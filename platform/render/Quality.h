#pragma once
// Graphics quality levels. The renderer applies a change at the start of its next frame; headless runs keep the level
// (game code reads and sets it the same way in every mode).

#include <array>
#include <string_view>

namespace bl {

enum class QualityLevel : int { Low = 0, Medium = 1, High = 2 };

struct QualitySettings {
  std::string_view name;
  float resolutionScale;    // of the window's framebuffer, for the 3D world (the overlay stays sharp)
  float drawDistanceScale;  // multiplies perspective cameras' far clip plane
  int antiAliasingSamples;  // 0: none
  bool shadows;
  int shadowMapSize;     // texels per side
  float shadowDistance;  // metres from the main camera
  int shadowTaps;        // shadow-map compares per pixel: 1 (hard-ish) or 4 (soft)
  float particleScale;   // share of each particle system's emission kept
  float detailScale;     // multiplies the render world's static detail distance (StaticDetail)
};

inline constexpr std::array<QualitySettings, 3> kQualityLevels{{
    {"Low", 0.7f, 0.6f, 0, false, 0, 0.0f, 0, 0.5f, 0.6f},
    {"Medium", 1.0f, 0.8f, 0, true, 1024, 60.0f, 1, 1.0f, 1.0f},
    {"High", 1.0f, 1.0f, 4, true, 2048, 90.0f, 4, 1.0f, 1.6f},
}};

inline constexpr QualityLevel kDefaultQualityLevel = QualityLevel::Medium;

}  // namespace bl
