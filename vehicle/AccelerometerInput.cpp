/*
 * Passes the device's x acceleration to the receiver's setTilt each frame, searching for the
 * receiver by name only while the cached handle is empty.
 */
#include "vehicle/AccelerometerInput.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/vehiclekit/MobileInput.h"

namespace bl {

void AccelerometerInput::onUpdate() {
  const Device* device = engine().services().get<Device>();
  if (device == nullptr) return;
  if (!receiver_) {
    if (GameObject* main = engine().find(kReceiverName)) receiver_ = main->getComponent<MobileInput>();
  }
  if (MobileInput* input = receiver_.get()) input->setTilt(device->acceleration().x);
}

}  // namespace bl
