// The game executable: starts the platform layer and hands over to the game.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::puts("wargame: the game screen is not built yet; nothing to load.");
  return 0;
}
