// The program of a layer check (CMakeLists.txt): it only links, with every object of one layer
// and the layers below it, so that a call up the layers fails the build.
int main() { return 0; }
