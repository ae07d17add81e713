#ifndef FERRULE_DRIVER_HOST_NOTICES_H_
#define FERRULE_DRIVER_HOST_NOTICES_H_

#include <span>

#include "dupdb/decision_record.h"
#include "platform/platform.h"

namespace ferrule {

// The duplicate decision's notices on the run's host: its screen, speaker
// and clock.
class HostNotices final : public DecisionNotices {
 public:
  explicit HostNotices(Platform& host) : host_(host) {}
  Screen& screen() override { return host_.screen(); }
  void Sound(std::span<const Tone> tones) override { host_.Sound(tones); }
  void Pause(int ms) override { host_.Pause(ms); }

 private:
  Platform& host_;
};

}  // namespace ferrule

#endif  // FERRULE_DRIVER_HOST_NOTICES_H_
