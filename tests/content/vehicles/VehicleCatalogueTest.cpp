// The garage's bars come from how each vehicle drives: the same tuning shows the same bars, and the figures order
// the fleet the way a player would feel it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/vehicles/VehicleCatalogue.h"

namespace bl::content {
namespace {

TEST(VehicleCatalogueTest, NamesAreDistinctAndBarsFitTheirFrames) {
  std::set<std::string> names;
  for (int n = 1; n <= kVehicleCount; ++n) {
    const CatalogueVehicle& vehicle = catalogueVehicle(n);
    SCOPED_TRACE(std::string(vehicle.name));
    EXPECT_TRUE(names.insert(std::string(vehicle.name)).second) << "the garage and the fleet name it alike";
    const VehicleStatistics bars = statisticsOf(vehicle.tuning);
    for (const float bar : {bars.strength, bars.speed, bars.handling, bars.acceleration}) {
      EXPECT_GT(bar, 0.0f);
      EXPECT_LE(bar, 1.0f);
    }
  }
}

TEST(VehicleCatalogueTest, BarsFollowTheTuning) {
  // Vehicles 1-3 are one body: they drive alike and show alike.
  const VehicleStatistics city = statisticsOf(catalogueVehicle(1).tuning);
  const VehicleStatistics hybrid = statisticsOf(catalogueVehicle(3).tuning);
  EXPECT_EQ(city.speed, hybrid.speed);
  EXPECT_EQ(city.handling, hybrid.handling);
  const VehicleStatistics minibus = statisticsOf(catalogueVehicle(6).tuning);
  const VehicleStatistics tanker = statisticsOf(catalogueVehicle(9).tuning);
  const VehicleStatistics decker = statisticsOf(catalogueVehicle(5).tuning);
  EXPECT_GT(tanker.strength, minibus.strength) << "weight";
  EXPECT_GT(minibus.handling, tanker.handling) << "a light vehicle turns more readily";
  EXPECT_GT(minibus.speed, decker.speed) << "top speed";
  EXPECT_GT(minibus.acceleration, decker.acceleration) << "power to weight";
  // Out-of-range figures clamp rather than overflow the bar.
  VehicleTuning extreme = VehicleTuning::cityBus();
  extreme.massKg = 40000.0f;
  extreme.topSpeedKmh = 400.0f;
  const VehicleStatistics clamped = statisticsOf(extreme);
  EXPECT_EQ(clamped.strength, 1.0f);
  EXPECT_EQ(clamped.speed, 1.0f);
  EXPECT_EQ(clamped.handling, 0.0f);
}

}  // namespace
}  // namespace bl::content
