// Subcommand for the entity model ("entity.model"): its text form, written
// by the entity trainer, compiled into the binary form the engine loads
// (src/entity/entity_model.h describes both).
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "entity/entity_model.h"

namespace {
int EntityImport(const std::vector<std::string>& args) {
  if (args.size() != 2) return DataCommandFail("usage: entity-import <model.txt> <entity.model>");
  CEntityModel model;
  std::string sProblem;
  if (!model.ImportText(args[0].c_str(), &sProblem)) return DataCommandFail(args[0] + ": " + sProblem);
  if (!model.Save(args[1].c_str())) return DataCommandFail("cannot write " + args[1]);
  printf("%zu features\n", model.FeatureCount());
  return 0;
}

DataCommandRegistrar g_entityImport({"entity-import", "<model.txt> <entity.model>",
                                     "entity model text form -> binary model", EntityImport});
}  // namespace
