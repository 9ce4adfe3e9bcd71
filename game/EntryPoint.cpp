// Placeholder entry until the application framework lands.
int QuorvishMain(int, char**) { return 0; }
