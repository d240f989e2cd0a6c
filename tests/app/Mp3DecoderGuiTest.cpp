// The MP3 import as the main window runs it: on the GUI thread of a running
// application, where the decoder must block without an event loop.
#include "Mp3Decoder.h"

#include "TestFiles.h"
#include "Wav16.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <cmath>

namespace {

class CountingTimer : public wxTimer {
public:
    void Notify() override { ++fired; }
    int fired = 0;
};

} // namespace

TEST(Mp3DecoderGui, BlocksWithoutRunningTheEventLoop)
{
    ASSERT_NE(wxTheApp, nullptr);
    const std::string dir = testfiles::freshDir("mp3 gui");
    // A slow decoder: any event loop would fire the timer while it runs.
    const std::string decoder = dir + "madplay";
    ASSERT_TRUE(testfiles::writeFile(decoder, "#!/bin/sh\nsleep 0.3\nexit 0\n"));
    chmod(decoder.c_str(), 0755);

    CountingTimer timer;
    timer.Start(1);
    const Mp3Decoder::Result r = Mp3Decoder(decoder).convert(dir + "loop.mp3");
    EXPECT_EQ(timer.fired, 0);
    timer.Stop();
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(r.path, std::string(r.tempFile.fn_str()));
}

TEST(Mp3DecoderGui, DecodesThroughMadplayOnTheGuiThread)
{
    const wxString decoder = Mp3Decoder::findDecoder();
    ASSERT_FALSE(decoder.empty());
    const std::string mp3 = testfiles::freshDir("mp3 gui") + "tone.mp3";
    std::vector<double> samples(2 * 11025);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i / 2) / 44100.0);
    ASSERT_TRUE(testfiles::writeWavAs(mp3, samples, 2, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));

    const Mp3Decoder::Result r = Mp3Decoder(decoder).convert(mp3);
    ASSERT_TRUE(r.message.empty());
    Wav16 wav;
    EXPECT_TRUE(wav.read(r.path));
    EXPECT_EQ(wav.channels, 2);
}
