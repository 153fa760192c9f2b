/*
 * At speed 2 each update turns the object by 90 degrees.
 */
#include "menus/rotateIt.h"

#include "platform/core/GameObject.h"

namespace bl {

void rotateIt::onUpdate() { transform().rotateAroundOwnAxis({0.0f, 1.0f, 0.0f}, speed * kDegreesPerUnit); }

}  // namespace bl
