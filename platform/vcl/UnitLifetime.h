#pragma once

// Each unit of a module initialises on its first start-up and finalises on its last shutdown, however many
// times the module's entry asks: the count keeps a unit shared by several callers set up exactly once.
class TUnitLifetime {
 public:
  bool Enter() { return Count++ == 0; }
  bool Leave() { return Count > 0 && --Count == 0; }
  bool Active() const { return Count > 0; }

 private:
  int Count = 0;
};
