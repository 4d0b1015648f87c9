/*
 * Plays a WAVE resource in a loop through an SDL callback. Start loads the tune before opening the
 * device, because the device is asked for the tune's own format, rate and channels. A nonzero
 * m_device marks playing, and that state holds one SDL audio start, which Stop gives back. While
 * playing, the audio thread moves m_position and reads m_samples, so neither may be changed
 * elsewhere.
 */
#include "CAboutSound.h"

#include "CDialogControls.h"

#include <QFile>

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

// Stopping here keeps the callback from running on a destroyed object.
CAboutSound::~CAboutSound() {
    Stop();
}

bool CAboutSound::LoadTune() {
    // The samples stay loaded after Stop, so later starts skip the decoding.
    if (!m_samples.empty()) {
        return true;
    }
    CDialogControls::EnsureResources();
    QFile file(QStringLiteral(":/dialogs/about.wav"));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray bytes = file.readAll();
    SDL_AudioSpec wave;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close the memory stream itself, also when loading fails.
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1,
                       &wave, &buffer, &length) == nullptr) {
        return false;
    }
    m_samples.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    m_format = wave.format;
    m_rate = wave.freq;
    m_channels = wave.channels;
    return !m_samples.empty();
}

bool CAboutSound::Start() {
    if (IsPlaying()) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (!LoadTune()) {
        // Each failure after the audio start must undo it, or SDL's start count would stay too
        // high.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = m_rate;
    wanted.format = static_cast<SDL_AudioFormat>(m_format);
    wanted.channels = static_cast<Uint8>(m_channels);
    wanted.samples = 1024;
    wanted.callback = &CAboutSound::Fill;
    wanted.userdata = this;
    // Reset before the device is opened, while no callback can be running.
    m_position = 0;
    m_played = 0;
    // No changes allowed: the audio system converts the tune to whatever the device plays.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_device = device;
    // SDL opens devices paused; 0 lets the callbacks begin.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void CAboutSound::Stop() {
    if (!IsPlaying()) {
        return;
    }
    // Closing waits for a running fill to end, so the buffer is ours again afterwards.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Fills the whole request, wrapping as often as needed. With 1000 bytes of tune, position 900 and
// a request for 300, it copies 100, wraps to 0, then copies 200 and stops at position 200. The
// tune must not be empty: Start ensures that through LoadTune, and the remainder below depends on
// it.
void CAboutSound::Fill(void* self, std::uint8_t* stream, int length) {
    auto* sound = static_cast<CAboutSound*>(self);
    const std::vector<std::uint8_t>& samples = sound->m_samples;
    std::size_t wanted = static_cast<std::size_t>(std::max(length, 0));
    while (wanted > 0) {
        std::size_t chunk = std::min(wanted, samples.size() - sound->m_position);
        std::memcpy(stream, samples.data() + sound->m_position, chunk);
        stream += chunk;
        wanted -= chunk;
        sound->m_position = (sound->m_position + chunk) % samples.size();
        sound->m_played += chunk;
    }
}
