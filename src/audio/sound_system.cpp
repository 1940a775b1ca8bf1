/*
 * Owns every sound made through it, over one output device, and works out what each voice plays
 * at. The setters store a master or category volume and send the affected sounds back through
 * ApplyVolume, which multiplies the factors and gives the voice the result of VolumeToMillibels.
 * CreateSound takes the same path once a sound is listed. Without a device, sounds are still
 * listed but marked unloaded, so volume and frequency changes skip them.
 */
#include "audio/sound_system.h"

#include <algorithm>
#include <cmath>

#include "platform/al_sound_device.h"
#include "platform/message_box.h"

int VolumeToMillibels(float effective) {
    // The negated comparison also sends NaN to silence, and log10 never sees zero or a negative
    // number.
    if (!(effective > 0.0f)) return -10000;
    // In float, as the sliders' values are: 0.1 gives exactly -2000.
    float millibels = std::trunc(2000.0f * std::log10(effective));
    return static_cast<int>(std::clamp(millibels, -10000.0f, 0.0f));
}

SoundSystem::SoundSystem(MainWindow* window) : SoundSystem(window, AlSoundDevice::OpenDefault()) {}

SoundSystem::SoundSystem(MainWindow*, std::unique_ptr<SoundDevice> device_) : device(std::move(device_)) {
    if (!device) {
        ShowMessageBox(nullptr, "DirectSound failed to start. You will not hear any sound from the game.",
                       "DirectSound Error", MESSAGE_ICON_WARNING);
        return;
    }
    started = true;
}

SoundSystem::~SoundSystem() {
    // The sounds were built on the bare device pointer, so they are unloaded and destroyed while
    // the device still exists.
    for (auto& sound : sounds) sound->Unload();
    sounds.clear();
    device.reset();
}

Sound* SoundSystem::CreateSound(const std::string& path, bool loop, Sound*& out, bool is3D, SoundCategory category) {
    auto sound = std::make_unique<Sound>(device.get());
    sound->Load(path, loop, is3D, category);
    if (!device) sound->loaded = false;
    Sound* created = sound.get();
    sounds.push_back(std::move(sound));
    ApplyVolume(created);
    out = created;
    return created;
}

// Compares addresses only, so an unlisted pointer is never followed. Just the pointer passed in is
// emptied; other copies of it dangle after the erase.
void SoundSystem::DeleteSound(Sound*& sound) {
    auto it = std::find_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.get() == sound; });
    if (!sound || it == sounds.end()) return;
    (*it)->Unload();
    sounds.erase(it);
    sound = nullptr;
}

void SoundSystem::ApplyVolume(Sound* sound) {
    if (!sound || !sound->loaded) return;
    // Own 0.5, master 0.5 and category 0.8 give 0.2, which reaches the voice as -1397.
    float effective = sound->ownVolume * masterVolume;
    switch (sound->category) {
        case SOUNDCAT_SOUND: effective *= soundVolume; break;
        case SOUNDCAT_VOICE: effective *= voiceVolume; break;
        case SOUNDCAT_MUSIC: effective *= musicVolume; break;
        default: break;
    }
    sound->effectiveVolume = effective;
    sound->SetVoiceVolume(VolumeToMillibels(effective));
}

void SoundSystem::ApplyVolumeOfCategory(SoundCategory category) {
    for (auto& sound : sounds)
        if (sound->category == category) ApplyVolume(sound.get());
}

void SoundSystem::SetMasterVolume(float v) {
    masterVolume = v;
    for (auto& sound : sounds) ApplyVolume(sound.get());
}

void SoundSystem::SetMusicVolume(float v) {
    musicVolume = v;
    ApplyVolumeOfCategory(SOUNDCAT_MUSIC);
}

void SoundSystem::SetSoundVolume(float v) {
    soundVolume = v;
    ApplyVolumeOfCategory(SOUNDCAT_SOUND);
}

void SoundSystem::SetVoiceVolume(float v) {
    voiceVolume = v;
    ApplyVolumeOfCategory(SOUNDCAT_VOICE);
}

void SoundSystem::SetFrequencyScale(float scale) {
    for (auto& sound : sounds) {
        if (!sound->loaded) continue;
        // Scales the base frequency, not the current one, so repeated calls do not add up: 44100
        // at 0.5 is 22050 each time.
        double hz = std::trunc(static_cast<double>(sound->baseFrequency) * scale);
        // 0 (and anything that is not a frequency) gives the voice back its own frequency.
        if (!(hz > 0.0)) hz = 0.0;
        // The cap stays below 2^32, since converting a larger double to a 32-bit unsigned is
        // undefined.
        sound->SetVoiceFrequency(static_cast<unsigned>(std::min(hz, 4.0e9)));
    }
}

void SoundSystem::UpdateStreams() {
    for (auto& sound : sounds)
        if (sound->streaming) sound->ServiceStream();
}

void SoundSystem::SetListenerPosition(float x, float y, float z) {
    if (device) device->SetListenerPosition(x, y, z);
}
