// A stand-in image model for the tests: reads the prompt on stdin and behaves as the
// prompt says ("lento", "no-png", "falla", "grande", "cortado", "nieto"); anything else
// draws a 1×1 PNG.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#ifdef __unix__
#include <unistd.h>
#endif

int main()
{
    const std::string prompt{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
        0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
        0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    if (prompt == "lento") {
        // Killed by the service's time limit long before this ends.
        std::this_thread::sleep_for(std::chrono::minutes(5));
        return 0;
    }
#ifdef __unix__
    if (prompt == "nieto") {
        // A helper of its own that outlives nothing: its number goes to the file named by
        // MOXEL_NIETO_PID, for the test to check that it was ended with the drawing.
        const pid_t nieto = fork();
        if (nieto == 0) {
            std::this_thread::sleep_for(std::chrono::minutes(5));
            return 0;
        }
        if (const char *archivo = std::getenv("MOXEL_NIETO_PID")) {
            std::ofstream(std::string(archivo) + ".tmp") << nieto << '\n';
            std::rename((std::string(archivo) + ".tmp").c_str(), archivo);
        }
        std::this_thread::sleep_for(std::chrono::minutes(5));
        return 0;
    }
#endif
    if (prompt == "falla")
        return 3;
    if (prompt == "cortado") {
        // The signature and half a header: no viewer opens it.
        std::fwrite(png, 1, 20, stdout);
        return 0;
    }
    if (prompt == "no-png") {
        std::fputs("hola", stdout);
        return 0;
    }
    std::fwrite(png, 1, sizeof png, stdout);
    if (prompt == "grande") {
        static const char ceros[1 << 16] = {};
        for (int i = 0; i < 21 * 16; ++i)
            std::fwrite(ceros, 1, sizeof ceros, stdout);
    }
    return 0;
}
