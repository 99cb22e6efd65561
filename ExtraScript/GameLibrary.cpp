// The game's components; this unit keeps the library non-empty while folders fill in.
