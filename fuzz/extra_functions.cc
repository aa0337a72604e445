// The trigger converters' extra functions: the list file
// (extraFunctionsOut.txt) and the declarations it is made from
// (extraFunctionsIn.txt), both read from the input. A bad list line ends
// the programs; here it is thrown instead.
#include <string>

#include "formats/triggers/function_table.h"
#include "framework/text_file.h"
#include "fuzz/fuzz_input.h"

namespace {

struct Stopped {};

class FuzzFunctionTable : public FunctionTable {
 public:
  FuzzFunctionTable() : FunctionTable(emptyFolder()) {}
  [[noreturn]] void fatalError() override { throw Stopped(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  {
    FuzzFunctionTable table;
    FILE* declarations = openInput(data, size);
    FILE* list = openScratch();
    {
      TextReader reader(declarations);
      TextWriter writer(list);
      table.parseDeclarations(reader, writer);
    }
    // The list written is read back as the next run reads it.
    std::rewind(list);
    FuzzFunctionTable reloaded;
    {
      TextReader reader(list);
      try {
        reloaded.loadExtraList(reader);
      } catch (const Stopped&) {
      }
    }
    std::fclose(list);
    std::fclose(declarations);
  }
  {
    FuzzFunctionTable table;
    FILE* list = openInput(data, size);
    {
      TextReader reader(list);
      try {
        table.loadExtraList(reader);
      } catch (const Stopped&) {
      }
      if (table.extraCount() > 0) table.parameterCount(table.extraFunctions().back().name.c_str());
    }
    std::fclose(list);
  }
  return 0;
}
