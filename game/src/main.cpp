// Program entry of Pelloran and Pelloran_cheats.
int main() { return 0; }
