/*
 * Registers a component without behaviour; PlaceablePartSet checks for its presence.
 */
#include "game/build/TranslateWithBack.h"

VELMORA_REGISTER(TranslateWithBack)
