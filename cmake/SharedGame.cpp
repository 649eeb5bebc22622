// The shared game library (LE_SHARED_GAME) is the game's and the engine's archives, whole; a
// library target needs one source of its own.
