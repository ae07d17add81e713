#ifndef FERRULE_CORE_OUTPUT_BOOK_H_
#define FERRULE_CORE_OUTPUT_BOOK_H_

namespace ferrule {

// An output file that its format writes as a whole at the end of the run
// (the workbook). Only the output stage knows what it holds.
class OutputBook {
 public:
  virtual ~OutputBook() = default;
};

}  // namespace ferrule

#endif  // FERRULE_CORE_OUTPUT_BOOK_H_
