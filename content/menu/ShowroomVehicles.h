#pragma once
// Showroom models of the nine vehicles for the garage: bodies in each vehicle's livery with windows, lamps and
// wheels, one renderer per vehicle and nothing else (no physics, no sound), standing on the origin with their front
// towards +z. They match the liveries of the driven vehicles: 1 yellow city bus, 2 blue express bus with a roof pod,
// 3 green hybrid with a rounded nose, 4 white coach, 5 red double-decker, 6 green minibus, 7 blue articulated bus,
// 8 orange flatbed truck, 9 silver tanker.

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace bl::content::menu {

// Vehicle n (1-9) under parent, drawn on `layers`.
GameObject& buildShowroomVehicle(Scene& scene, Transform& parent, int n, std::uint32_t layers);

}  // namespace bl::content::menu
