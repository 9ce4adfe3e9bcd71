// The program's entry point; everything it does lives in the game core.
int QuorvishMain(int argc, char** argv);

int main(int argc, char** argv) { return QuorvishMain(argc, argv); }
