/*
 * Describes the three components to the type registry: their names, editable fields and, for the
 * buttons, the operations. Both button classes go through one template, since they inherit the
 * same members.
 */
#include "src/ads/register_types.h"

#include "engine/core/type_builder.h"
#include "src/ads/notify.h"
#include "src/ads/share_and_rate.h"

namespace vt::ads {

namespace {
template <class T>
void describeButtons(TypeBuilder<T>& t) {
  // These members are declared in ShareAndRateButtons, so &T::subject has the base class's member
  // pointer type.
  t.field("subject", &T::subject)
      .field("body", &T::body)
      .operation("OnAndroidTextSharingClick", &T::OnAndroidTextSharingClick)
      .operation("ShareAndroidText", &T::ShareAndroidText)
      .operation("OniOSTextSharingClick", &T::OniOSTextSharingClick)
      .operation("RateUs", &T::RateUs)
      .operation("ProLink", &T::ProLink);
}
}  // namespace

void registerAdsTypes() {
  registerType<VeltraneShareAndRate>("VeltraneShareAndRate", describeButtons<VeltraneShareAndRate>);
  registerType<ShareAndRate>("ShareAndRate", describeButtons<ShareAndRate>);
  registerType<Notify>("Notify", [](TypeBuilder<Notify>& t) {
    t.field("title", &Notify::title).field("content", &Notify::content);
  });
}

}  // namespace vt::ads
