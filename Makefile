# Zembrola: every command a person and CI use.
.PHONY: setup run test bench dev page screenshot

setup:
	@./scripts/setup.sh

page: setup
	npm run -s build

run: setup
	@./scripts/run.sh

screenshot: setup
	@./scripts/run.sh --build-only >/dev/null
	@node shell/tools/screenshot.mjs build/shell

test: setup
	@./scripts/test-all.sh

bench: setup
	@./scripts/bench.sh

dev: setup
	npx vite --host 127.0.0.1
