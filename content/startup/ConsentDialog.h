#pragma once
// The consent dialog of the start-up scene: the question, Yes and No, and the links to the privacy policy and the
// terms, on a canvas of its own above the start-up scene. Laid out at the 1280 x 720 reference; it fits and reads on
// any landscape screen from 4:3 to 21:9 (at least 22 UI units of text, buttons 72 units tall).

#include <string_view>

#include "platform/core/GameObject.h"
#include "startup/ConsentScript.h"

namespace bl::content {

inline constexpr std::string_view kConsentObjectName = "Consent";
// Paths from the consent object's root, for Engine::find (the autopilot's `--consent` answer, tests).
inline constexpr std::string_view kConsentDialogPath = "Consent/Dialog";
inline constexpr std::string_view kConsentYesPath = "Consent/Dialog/Panel/Yes";
inline constexpr std::string_view kConsentNoPath = "Consent/Dialog/Panel/No";
inline constexpr std::string_view kConsentPrivacyPath = "Consent/Dialog/Panel/PrivacyPolicy";
inline constexpr std::string_view kConsentTermsPath = "Consent/Dialog/Panel/Terms";

inline constexpr int kConsentDialogSortOrder = 100;

// Builds the dialog as the first child of the consent object (inactive, as ConsentScript expects) and binds its
// buttons to script. Needs the UiSystem service.
GameObject& createConsentDialog(GameObject& consentObject, ConsentScript& script);

}  // namespace bl::content
