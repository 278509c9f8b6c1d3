// volc: the volume compiler (placeholder until the compiler lands): emits an empty record table.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "build") != 0) return 2;
    FILE* f = std::fopen(argv[3], "w");
    if (!f) return 1;
    std::fputs("#include \"platform/records.h\"\nnamespace tavrel {\n"
               "extern const RecordTable kVolumeRecords;\n"
               "const RecordTable kVolumeRecords = {nullptr, 0};\n}\n", f);
    std::fclose(f);
    return 0;
}
