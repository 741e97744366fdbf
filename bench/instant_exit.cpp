// Ends at once: stands in for mgba when the benchmarks time the bridge's own
// start-up, so that only what the bridge does before it starts the game counts.
int main() {
  return 0;
}
