// Entry point; replaced by the scene-tree runner as the engine core lands.
int main() { return 0; }
