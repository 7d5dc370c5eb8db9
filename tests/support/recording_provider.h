// A video provider that logs every service call as one text line and then
// has a textwin::SimulatedDisplay perform it, for tests where the order and the
// register packing of the calls are the behaviour.
#ifndef TEXTWIN_TESTS_RECORDING_PROVIDER_H
#define TEXTWIN_TESTS_RECORDING_PROVIDER_H

#include <string>
#include <vector>

#include <textwin/simulated_display.h>

// Lines look like "set_cursor p0 3,2", "write_cell p0 0e41 x1",
// "scroll_up 3,2-10,5 n0 a0e" (rectangle left,top-right,bottom).
std::string describe_call(const VideoRegisters &regs);

class RecordingProvider {
  public:
    explicit RecordingProvider(textwin::SimulatedDisplay &display) : display_(display) {}
    ~RecordingProvider();
    RecordingProvider(const RecordingProvider &) = delete;
    RecordingProvider &operator=(const RecordingProvider &) = delete;

    void install();
    // The lines logged since the last take, and a fresh start.
    std::vector<std::string> take();
    // The registers of every call since the last take, as received.
    const std::vector<VideoRegisters> &calls() const { return calls_; }

  private:
    static void provide(VideoRegisters *regs, void *context);

    textwin::SimulatedDisplay &display_;
    std::vector<std::string> log_;
    std::vector<VideoRegisters> calls_;
    bool installed_ = false;
};

#endif
