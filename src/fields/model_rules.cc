/*
 * Turns a model number into equipment words and stores them over the model name. TranslateModel
 * decides whether the record qualifies, then ModelWords looks up one character per table and joins
 * the results in a fixed order.
 */
#include "fields/model_rules.h"

#include "core/text_ops.h"
#include "fields/rule_fields.h"

namespace ferrule {

namespace {

const char* ModelWord(char ch) {
  switch (ch) {
    case '1': return "Ex;";
    case '2': return "Son;";
    default: return "";
  }
}

const char* DoorsWord(char ch) {
  switch (ch) {
    case '3': return "3Dr;";
    case '4': return "4Dr;";
    case '5': return "5Dr;";
    default: return "";
  }
}

const char* TrimWord(char ch) {
  switch (ch) {
    case '0': return "Base;";
    case '2': return "GL;";
    case '4': return "GLS;";
    case '5': return "GS;";
    default: return "";
  }
}

const char* TransmissionWord(char ch) {
  switch (ch) {
    case '1': return "Std;";
    case '2': return "Auto;";
    case '3': return "5Sp;";
    default: return "";
  }
}

}  // namespace

std::string ModelWords(std::string_view model_number) {
  // Positions count from 1. One past the end reads as a blank, which no table lists, so short
  // numbers need no length check.
  auto at = [&](size_t pos) { return pos <= model_number.size() ? model_number[pos - 1] : ' '; };
  std::string words = ModelWord(at(1));
  words += DoorsWord(at(3));
  words += TrimWord(at(4));
  words += TransmissionWord(at(5));
  return words;
}

void TranslateModel(RuleRecord& rec) {
  long long number_field = rec.settings.roles[kModNo];
  const std::string_view name = FieldValue(rec.record, number_field - 1);
  const std::string_view number = FieldValue(rec.record, number_field);
  // The name is searched for inside the family name, not the reverse, so "EXC" qualifies and
  // "EXCEL GL" does not.
  if (name.empty() || !Contains(kModelFamily, name) || number.size() < 3) return;
  SetFieldValue(rec.record, number_field - 1, ModelWords(number));
}

}  // namespace ferrule
