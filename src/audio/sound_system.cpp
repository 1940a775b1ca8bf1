#include "audio/sound_system.h"

SoundSystem::SoundSystem(MainWindow*) {}

void SoundSystem::UpdateStreams() {}
