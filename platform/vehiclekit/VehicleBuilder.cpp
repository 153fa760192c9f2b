/*
 * Assembles a vehicle's object tree from a shape and a tuning: a body box, four wheels, then the
 * physics body, controller and camera framing on the root. Hooks wait until the tree is complete,
 * because the controller searches for its body and wheels when enabled. The wheels' mounting
 * height is worked out from the spring load.
 */
#include "platform/vehiclekit/VehicleBuilder.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclekit/VehicleController.h"

namespace bl {

GameObject& buildVehicle(Scene& scene, const VehicleBuildSettings& settings) {
  // Has to live until the return: an enable hook run earlier would meet a half-built vehicle.
  auto deferred = scene.engine().deferHooks();
  const VehicleShape& shape = settings.shape;
  const VehicleTuning& tuning = settings.tuning;

  GameObject& root = scene.createObject(settings.name);
  root.transform().setPosition(settings.position);
  root.transform().setEulerAngles({0.0f, settings.headingDegrees, 0.0f});

  GameObject& body = scene.createObject("Body", &root.transform());
  body.setTag(shape.bodyTag);
  // The box's underside sits at the ground clearance: for the city bus the centre is at 0.45 + 2.9
  // / 2 = 1.9.
  body.addComponent<BoxCollider>(
      BoxColliderSettings{.size = shape.bodySize,
                          .center = {0.0f, shape.groundClearance + shape.bodySize.y * 0.5f, 0.0f},
                          .filter = settings.bodyFilter});

  // At rest each spring carries a quarter of the weight: the wheels hang that much less than fully extended.
  const float staticCompression =
      std::min(tuning.massKg * 9.81f / 4.0f / std::max(tuning.springNPerM, 1.0f), tuning.suspensionDistance * 0.9f);
  // At rest the wheel's centre is one radius above the ground and hangs below this point by the
  // travel left over. A radius of 0.5, a travel of 0.3 and a compression of 0.1 give 0.7. The
  // compression is capped at 0.9 of the travel, so even a very soft spring keeps some.
  const float hardPointY = shape.wheelRadius + tuning.suspensionDistance - staticCompression;
  struct Corner {
    const char* name;
    float x;
    float z;
  };
  // For the bus, a base of 6.2 and an offset of 0.4 put the axles at z = 3.5 and −2.7.
  const float halfBase = shape.wheelBase * 0.5f;
  const float halfTrack = shape.track * 0.5f;
  for (const Corner& c : {Corner{"Wheel FL", -halfTrack, shape.axleOffset + halfBase},
                          Corner{"Wheel FR", halfTrack, shape.axleOffset + halfBase},
                          Corner{"Wheel RL", -halfTrack, shape.axleOffset - halfBase},
                          Corner{"Wheel RR", halfTrack, shape.axleOffset - halfBase}}) {
    GameObject& wheel = scene.createObject(c.name, &root.transform());
    wheel.transform().setLocalPosition({c.x, hardPointY, c.z});
    wheel.addComponent<WheelCollider>(
        WheelColliderSettings{.radius = shape.wheelRadius,
                              .suspensionDistance = tuning.suspensionDistance,
                              .suspensionSpring = {.spring = tuning.springNPerM, .damper = tuning.damperNsPerM},
                              .forwardFriction = {.extremumValue = tuning.tyreGrip},
                              .sidewaysFriction = {.extremumValue = tuning.tyreGrip},
                              .rollInfluence = tuning.rollInfluence});
  }

  root.addComponent<Rigidbody>(RigidbodySettings{.mass = tuning.massKg,
                                                 .isKinematic = settings.kinematic,
                                                 .angularDrag = 0.1f,
                                                 .centerOfMass = tuning.centerOfMass});
  root.addComponent<VehicleController>(
      VehicleControllerSettings{.tuning = tuning, .playerControlled = settings.playerControlled});
  root.addComponent<VehicleCameraConfig>(settings.camera);
  return root;
}

}  // namespace bl
