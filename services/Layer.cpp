// Placeholder so the layer builds before its first class lands.
