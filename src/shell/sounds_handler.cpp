/*
 * Plays effect clips by index on two outputs and the first music clip on a third. The mute
 * switches are static, so they outlive any one component and are tested before a clip starts. The
 * enable and disable methods change a switch together with the outputs it governs.
 */
#include "src/shell/sounds_handler.h"

namespace vt {

void SoundsHandler::Awake() {
  Instance = this;
  if (PlayMusicDefault) PlayMusic(PlayMusicLoop, bgMusicDelay);
}

void SoundsHandler::PlaySource1Clip(int clipindex, float delayy) {
  // The range test comes before the cast to size_t, where -1 would turn into a huge index. With
  // three clips, 0 to 2 play and 3 returns silently.
  if (clipindex < 0 || clipindex >= int(source1clips.size()) || ismutesound || !AudioSource1)
    return;
  AudioSource1->clip = source1clips[size_t(clipindex)];
  AudioSource1->playDelayed(delayy);
}

void SoundsHandler::PlaySource2Clip(int clipindex, float /*delayy: played at once*/) {
  if (clipindex < 0 || clipindex >= int(source2clips.size()) || ismutesound || !AudioSource2)
    return;
  AudioSource2->clip = source2clips[size_t(clipindex)];
  AudioSource2->play();
}

void SoundsHandler::PlayMusic(bool sloop, float _delay) {
  if (ismutemusic || !MusicSource || music_clips.empty()) return;
  MusicSource->clip = music_clips.front();
  MusicSource->music = true;
  MusicSource->setLoop(sloop);
  MusicSource->playDelayed(_delay);
}

void SoundsHandler::StopMusic() {
  if (!ismutemusic && MusicSource) MusicSource->stop();
}

void SoundsHandler::EnableSounds() {
  ismutesound = false;
  for (Ref<AudioSource>* s : {&AudioSource1, &AudioSource2})
    if (*s) {
      (*s)->setEnabled(true);
      (*s)->setMute(false);
    }
}

void SoundsHandler::DisableSounds() {
  ismutesound = true;
  for (Ref<AudioSource>* s : {&AudioSource1, &AudioSource2})
    if (*s) {
      (*s)->setEnabled(false);
      (*s)->setMute(true);
    }
}

void SoundsHandler::EnableMusic() {
  if (MusicSource) {
    MusicSource->setEnabled(true);
    MusicSource->setMute(false);
  }
  // The switch must be cleared first, since PlayMusic returns at once while it is set.
  ismutemusic = false;
  PlayMusic(true, 0);
}

void SoundsHandler::DisableMusic() {
  ismutemusic = true;
  if (MusicSource) {
    MusicSource->setEnabled(false);
    MusicSource->setMute(true);
  }
}

}  // namespace vt
