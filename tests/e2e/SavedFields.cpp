/*
 * Finds where a session field lies in a saved game by letting GameSession::Fields visit g_session
 * and summing the field sizes before the wanted one. Offsets thus follow the visiting order, with
 * no table kept by hand.
 */
#include "SavedFields.h"

#include <cstdint>
#include <cstring>

#include "game/session/GameSession.h"
#include "game/session/SavedGame.h"

namespace {

// The block's own field order walked over the game's session.
struct OffsetWalk {
  const void* wanted;
  size_t at = 0;
  size_t found = 0;
  template <class T>
  void Field(const T& v) {
    // Matched by address, as different fields can hold equal values; at does not yet count this
    // field, so after two 4-byte fields the third is found at 8.
    if (static_cast<const void*>(&v) == wanted) found = at;
    at += sizeof v;
  }
};

}  // namespace

size_t SavedFieldOffset(const std::string& field) {
  const GameSession& s = g_session;
  const void* wanted = field == "level"          ? static_cast<const void*>(&s.m_level)
                       : field == "stage"        ? static_cast<const void*>(&s.m_stage)
                       : field == "levelInStage" ? static_cast<const void*>(&s.m_levelInStage)
                       : field == "totalScore"   ? static_cast<const void*>(&s.m_totalScore)
                       : field == "lives"        ? static_cast<const void*>(&s.m_lives)
                                                 : nullptr;
  OffsetWalk walk{wanted};
  GameSession::Fields(walk, s);
  // The sizes visited must add up to the whole saved block, or no offset is given.
  if (!wanted || walk.at != static_cast<size_t>(GameSession::kSavedBlockSize)) return 0;
  return kSavedSessionOffset + walk.found;
}

size_t SavedProfileOffset() { return kSavedProfileOffset; }

int SavedInt(const std::string& file, const std::string& field) {
  const size_t at = SavedFieldOffset(field);
  int32_t v = -1;
  if (at > 0 && file.size() >= at + 4) std::memcpy(&v, file.data() + at, 4);
  return v;
}
