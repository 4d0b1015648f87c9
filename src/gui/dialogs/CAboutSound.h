#pragma once
// The About box's tune: the project's short WAVE resource played in a loop on the default audio
// device, on the audio system's own thread so the dialog never waits for it. Without an audio
// device (or with an audio system that refuses to start) the box is simply silent.

#include <atomic>
#include <cstdint>
#include <vector>

class CAboutSound {
public:
    CAboutSound() = default;
    CAboutSound(const CAboutSound&) = delete;
    CAboutSound& operator=(const CAboutSound&) = delete;
    ~CAboutSound();

    // Starts the loop; false (and silence) when the sound or an audio device is unavailable.
    // Starting while playing changes nothing and answers true.
    bool Start();
    // Stops the loop and releases the device; harmless when not playing.
    void Stop();

    bool IsPlaying() const { return m_device != 0; }
    // Bytes of the tune handed to the device since Start; it passes the tune's length once the
    // loop has come round.
    std::uint64_t BytesPlayed() const { return m_played.load(); }
    // The tune's length in bytes of its own format; 0 before the first Start.
    std::size_t Length() const { return m_samples.size(); }

private:
    static void Fill(void* self, std::uint8_t* stream, int length);
    bool LoadTune();

    std::vector<std::uint8_t> m_samples;
    std::size_t m_position = 0; // touched by the audio thread only while playing
    std::atomic<std::uint64_t> m_played{0};
    std::uint32_t m_device = 0;
    int m_format = 0;
    int m_rate = 0;
    int m_channels = 0;
};
